#pragma once
// Small files read and written safely. A read takes a regular file only (opened without waiting,
// so a pipe cannot hold the game; checked on the opened file, so nothing can be swapped in
// between) and never more than a limit; a write replaces a file whole: a new file beside it,
// every byte flushed to the disk, then renamed over the old name, so that a crash or a full disk
// leaves the old file whole.
#include <cstddef>
#include <string>

namespace tess {

enum class SmallFileRead { Read, Missing, TooLarge, Refused };

/// The whole file at `path` into `text` if it is a regular file of at most `maxBytes`; otherwise
/// nothing (`text` empty) and, unless it is Missing, the reason in `why`.
SmallFileRead file_readSmall(const std::string& path, size_t maxBytes, std::string& text, std::string& why);

/// Replaces the file at `path` with `text` (a link there is replaced, never what it points to);
/// false with the reason, and the old file as it was, on any failure.
bool file_replace(const std::string& path, const std::string& text, std::string& why);

}  // namespace tess
