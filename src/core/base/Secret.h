// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>

// Makes libsodium ready for use; safe to call any number of times from any
// thread. Throws TKestrovaError when the library cannot start.
void EnsureSodium();

// Bytes that must not reach swap or a core dump: key material and decrypted
// text. The memory comes from sodium_malloc, so it sits between guard pages,
// is locked into RAM (as far as the process's lock limit allows) and is marked
// MADV_DONTDUMP; it is zeroed when it is freed. The memory is never
// reallocated, so no copy is ever left behind; it can only be cut shorter in
// place. Move-only.
class TLockedBytes
{
public:
    TLockedBytes() = default;
    // size zero-filled bytes. Throws std::bad_alloc when no memory is left.
    explicit TLockedBytes(std::size_t size);
    // size bytes of no secret filler, for a buffer that is overwritten whole
    // at once (a decryption): spares a pass over large buffers.
    static TLockedBytes Unfilled(std::size_t size);
    TLockedBytes(TLockedBytes &&other) noexcept;
    TLockedBytes &operator=(TLockedBytes &&other) noexcept;
    TLockedBytes(const TLockedBytes &) = delete;
    TLockedBytes &operator=(const TLockedBytes &) = delete;
    ~TLockedBytes();

    unsigned char *Data() { return m_data; }
    const unsigned char *Data() const { return m_data; }
    std::size_t Size() const { return m_size; }
    bool IsEmpty() const { return m_size == 0; }

    // Keeps the first size bytes (all of them when there are no more). The
    // bytes cut off are zeroed at once; their memory goes when the rest does.
    void Truncate(std::size_t size);

private:
    void Allocate(std::size_t size);
    void Free() noexcept;

    unsigned char *m_data = nullptr;
    std::size_t m_size = 0;
};

// A master password (or another secret text), held as UTF-8 in locked memory.
// Qt's own strings cannot be kept out of the heap: an edit field's text is a
// QString that Qt copies and frees as it likes. A TSecret is made from such a
// text at once and the QString is let go; from then on only this copy lives on.
// Move-only: Clone() makes a second copy on purpose.
class TSecret
{
public:
    TSecret() = default;
    // The text in UTF-8, written straight into locked memory; a lone surrogate,
    // which has no UTF-8 form, becomes U+FFFD.
    explicit TSecret(QStringView text);
    TSecret(TSecret &&) noexcept = default;
    TSecret &operator=(TSecret &&) noexcept = default;
    TSecret(const TSecret &) = delete;
    TSecret &operator=(const TSecret &) = delete;

    const unsigned char *Data() const { return m_bytes.Data(); }
    std::size_t Size() const { return m_bytes.Size(); }
    bool IsEmpty() const { return m_bytes.IsEmpty(); }
    // The length in UTF-16 code units, as an edit field counts it.
    qsizetype Length() const;

    // An ordinary QString of the text, for the few places that need one (the
    // compatible cipher works on UTF-16). It lives on the plain heap: wipe it
    // with WipeString while it is still unshared, and let it go soon.
    QString ToString() const;
    TSecret Clone() const;

    // Compares in time that depends on the sizes only, not on the content.
    friend bool operator==(const TSecret &a, const TSecret &b);

private:
    TLockedBytes m_bytes;
};
