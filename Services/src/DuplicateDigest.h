#pragma once
// A reusable SHA-1 or SHA-256 computation through OpenSSL's EVP interface, which picks the processor's
// SHA instructions where there are any. One per thread: a context is never shared.

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>

struct evp_md_ctx_st;
struct evp_md_st;

namespace sorvane {

using Sha1Digest = std::array<unsigned char, 20>;
using Sha256Digest = std::array<unsigned char, 32>;

template <std::size_t Size> class DuplicateDigest {
public:
    DuplicateDigest();

    // Each returns false when the library fails, which leaves the file without a hash.
    [[nodiscard]] bool begin();
    [[nodiscard]] bool update(std::span<const std::byte> bytes);
    [[nodiscard]] bool finish(std::array<unsigned char, Size>& digest);

private:
    struct ContextDeleter {
        void operator()(evp_md_ctx_st* context) const noexcept;
    };
    const evp_md_st* algorithm_;
    std::unique_ptr<evp_md_ctx_st, ContextDeleter> context_;
};

using Sha1 = DuplicateDigest<20>;
using Sha256 = DuplicateDigest<32>;

// Each byte as two lower-case hexadecimal digits, in order, without separators.
[[nodiscard]] std::string hexDigits(std::span<const unsigned char> bytes);

} // namespace sorvane
