// tinygltf's implementation for the model checks; models carry no pictures.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
