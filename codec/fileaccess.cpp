// What PlatformFile does alike on every platform: the handle moves with the object and is
// closed with it; -1 is no handle (on Windows, INVALID_HANDLE_VALUE's bits).

#include "codec/fileaccess.h"

namespace codec {

PlatformFile::PlatformFile(PlatformFile&& other) noexcept : handle_(other.handle_) {
    other.handle_ = -1;
}

PlatformFile& PlatformFile::operator=(PlatformFile&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

PlatformFile::~PlatformFile() {
    close();
}

bool PlatformFile::isOpen() const {
    return handle_ != -1;
}

} // namespace codec
