#pragma once
// RapidJSON for the record encoder, compiled into a namespace of our own so that the SIMD string
// scanning switched on here can never clash (by the one-definition rule) with another translation
// unit's RapidJSON built without it.

#define RAPIDJSON_NAMESPACE sorvane_rapidjson
#define RAPIDJSON_NAMESPACE_BEGIN namespace sorvane_rapidjson {
#define RAPIDJSON_NAMESPACE_END }
#if defined(__SSE2__)
#define RAPIDJSON_SSE2
#endif

#if defined(__clang__)
// RapidJSON 1.1.0 (the Debian package) adds an offset to a null pointer the first time one of its
// stacks grows (internal::Stack::Reserve), which clang's UBSan reports. The check is left out of
// RapidJSON's own functions only.
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#if defined(__clang__)
#pragma clang attribute pop
#endif
