// The one translation unit of the display library that holds tinygltf's implementation.
// Models carry no pictures, so its image reader and writer stay out (set for the library).
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
