/*
 * Computes SHA-1 and SHA-256 digests and writes bytes as hexadecimal text. Each object owns a
 * context and borrows the algorithm, which is fetched once per size and shared by all threads. For
 * one file the calls run begin, update as often as needed, finish; begin then makes the same
 * context ready for the next.
 */
#include "DuplicateDigest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace sorvane {
namespace {

struct AlgorithmDeleter {
    void operator()(EVP_MD* algorithm) const noexcept { EVP_MD_free(algorithm); }
};
using AlgorithmHandle = std::unique_ptr<EVP_MD, AlgorithmDeleter>;

// Fetched once: an implicit fetch on every initialisation takes a library-wide lock, which threads
// hashing thousands of small files would contend for.
AlgorithmHandle fetch(const char* name) {
    AlgorithmHandle algorithm{EVP_MD_fetch(nullptr, name, nullptr)};
    if (!algorithm) {
        throw std::runtime_error(std::string{"The "} + name + " digest is not available.");
    }
    return algorithm;
}

template <std::size_t Size> const EVP_MD* algorithmFor() {
    static_assert(Size == 20 || Size == 32);
    // Initialised by the first caller while others wait. If the fetch throws, the next call tries
    // again.
    static const AlgorithmHandle algorithm = fetch(Size == 20 ? "SHA1" : "SHA2-256");
    return algorithm.get();
}

} // namespace

template <std::size_t Size>
void DuplicateDigest<Size>::ContextDeleter::operator()(evp_md_ctx_st* context) const noexcept {
    // Defined here because the header only declares the context type and does not include OpenSSL.
    EVP_MD_CTX_free(context);
}

template <std::size_t Size>
DuplicateDigest<Size>::DuplicateDigest()
    : algorithm_(algorithmFor<Size>())
    , context_(EVP_MD_CTX_new()) {
    if (!context_) {
        throw std::bad_alloc{};
    }
}

template <std::size_t Size> bool DuplicateDigest<Size>::begin() {
    return EVP_DigestInit_ex2(context_.get(), algorithm_, nullptr) == 1;
}

template <std::size_t Size> bool DuplicateDigest<Size>::update(std::span<const std::byte> bytes) {
    return bytes.empty() || EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) == 1;
}

template <std::size_t Size> bool DuplicateDigest<Size>::finish(std::array<unsigned char, Size>& digest) {
    unsigned int length = 0;
    // Success alone is not enough: the length written must also fill the array exactly.
    return EVP_DigestFinal_ex(context_.get(), digest.data(), &length) == 1 && length == Size;
}

// The member definitions are in this file, so other files can link only against the sizes
// instantiated here.
template class DuplicateDigest<20>;
template class DuplicateDigest<32>;

std::string hexDigits(std::span<const unsigned char> bytes) {
    constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        // High half first: 0x0A gives "0a", so leading zeros are kept and the text is always twice
        // as long as the input.
        text.push_back(digits[byte >> 4U]);
        text.push_back(digits[byte & 0x0FU]);
    }
    return text;
}

} // namespace sorvane
