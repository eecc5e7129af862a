// Box2D's settings for the browser build: Box2D's own defaults, but user data that holds 64 bits. The
// engine keeps a whole collider handle (slot and generation) in each fixture's user data, and a
// pointer-sized field is 32 bits in the browser. Box2D and the engine are both built with this file
// (B2_USER_SETTINGS).
#pragma once

#include <stdarg.h>
#include <stdint.h>

#define b2_lengthUnitsPerMeter 1.0f
#define b2_maxPolygonVertices 8

struct B2_API b2BodyUserData {
    uint64_t pointer = 0;
};

struct B2_API b2FixtureUserData {
    uint64_t pointer = 0;
};

struct B2_API b2JointUserData {
    uint64_t pointer = 0;
};

B2_API void* b2Alloc_Default(int32 size);
B2_API void b2Free_Default(void* mem);

inline void* b2Alloc(int32 size) {
    return b2Alloc_Default(size);
}

inline void b2Free(void* mem) {
    b2Free_Default(mem);
}

B2_API void b2Log_Default(const char* string, va_list args);

inline void b2Log(const char* string, ...) {
    va_list args;
    va_start(args, string);
    b2Log_Default(string, args);
    va_end(args);
}
