// Nothing of its own: the target of this file compiles GoogleTest's header
// once into the precompiled header that every test binary reuses
// (tests/CMakeLists.txt).
