#pragma once
// RapidJSON for every JSON writer of ours, compiled into a namespace of our own so that the SIMD
// string scanning defined here can never clash (by the one-definition rule) with another translation
// unit's RapidJSON.
//
// RapidJSON's own SSE2 scan (RAPIDJSON_SSE2, 1.1.0 as Debian ships it) compares against 0x19 instead
// of 0x1F, so bytes 0x1A to 0x1F would come out raw and make the output invalid JSON. It stays off;
// the scan below replaces it for Writer<StringBuffer> (and PrettyWriter<StringBuffer>).

#define RAPIDJSON_NAMESPACE sorvane_rapidjson
#define RAPIDJSON_NAMESPACE_BEGIN namespace sorvane_rapidjson {
#define RAPIDJSON_NAMESPACE_END }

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

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstring>

namespace sorvane_rapidjson {

// Copies the bytes that need no escape 16 at a time and stops at the first one that does (a quote,
// a backslash or any byte up to 0x1F); the writer's own loop escapes it, and takes the last few bytes.
template <> inline bool Writer<StringBuffer>::ScanWriteUnescapedString(StringStream& is, size_t length) {
    const char* p = is.src_;
    const char* const end = is.head_ + length;
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(bytes, lastControl), lastControl);
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)), control);
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special));
        if (mask != 0) {
            const auto plain = static_cast<std::size_t>(__builtin_ctz(mask));
            std::memcpy(os_->PushUnsafe(plain), p, plain);
            p += plain;
            break;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(os_->PushUnsafe(16)), bytes);
        p += 16;
    }
    is.src_ = p;
    return is.Tell() < length;
}

} // namespace sorvane_rapidjson
#endif
