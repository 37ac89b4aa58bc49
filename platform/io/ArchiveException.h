#pragma once
// The one error of the binary archive. Reading and writing throw it instead of leaving the
// archive in a failed state, so that a caller cannot go on with half a record: every archive
// operation either completes or throws, and the caller catches once around the whole load or save.

#include <stdexcept>

namespace platform::io {

class ArchiveException : public std::runtime_error {
public:
    enum class Kind {
        EndOfFile,    // the file ended before an item was complete (a truncated archive)
        WriteFailed,  // the device refused bytes (disk full, closed device)
        TextNotGbk,   // a text to write holds a character GBK cannot hold
        BadLength,    // a length prefix that no writer produces
    };

    ArchiveException(Kind kind, const char* what) : std::runtime_error(what), kind_(kind) {}

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace platform::io
