// The one translation unit of the generator that holds tinygltf's implementation. Models are
// written without pictures, so its image reader and writer stay out (TINYGLTF_NO_STB_IMAGE and
// the like are set for the whole target, as they change the declarations too).
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
