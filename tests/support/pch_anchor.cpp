// The precompiled header's owner compiles this one empty unit.
