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

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
