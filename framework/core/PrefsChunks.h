// The chunk form of the preferences file: a run of chunks (4-letter tag, 32-bit length, payload),
// "IKEY" an install key, "USER" a 16-bit user index, "KVPR" a key and its value, every payload but
// "USER" enciphered. The first chunk is the current install key alone; then each install key in
// order with its users, from the shared values (index 0) up, each user's pairs in key order.
//
// The first chunk also carries a seal after its key's NUL (which readers that take the key as text
// never look at): the file's length and a CRC-32 of every later chunk. A reader can so tell a file
// cut at a chunk boundary, and a chunk whose bytes changed, from a sound one; files without a seal
// (written before it existed) are read by the structure of their chunks alone.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/core/TCipher.h"
#include "framework/core/TString.h"

namespace prefs_chunks {

// Element 0 holds the shared values, element n + 1 user n.
using ValueMap = std::map<TString, std::string>;
using Users = std::vector<ValueMap>;
using Installs = std::map<TString, Users>;

// The reader stops at this user index: a larger one is damage, never a reason to grow.
inline constexpr unsigned kMaxUserIndex = 1024;
inline constexpr std::uint32_t kMaxChunkLength = 4194304;
inline constexpr std::size_t kMaxKeyLength = 0xFFFF;

struct ReadResult {
    // The first chunk's install key, lower-cased; empty when the first chunk was damaged.
    TString firstKey;
    // One short phrase per thing found wrong ("a damaged record at byte 332 was skipped"); empty
    // when the file was read whole.
    std::vector<std::string> damage;
};

// Reads every install key's users from a file image into `installs`. Damage costs only the damaged
// chunk: a refused chunk is skipped and reading goes on at the next sound chunk; a "USER" index
// out of order is read as the next user; pairs whose "USER" chunk was lost are dropped rather than
// given to another user. A file whose first chunk is readable but no "IKEY" is not read at all.
ReadResult ReadChunks(const std::string& file, TCipher& cipher, Installs& installs);

// The file image of every install key's users, the current key first, sealed.
std::string WriteChunks(TCipher& cipher, const Installs& installs, const TString& currentKey);

}  // namespace prefs_chunks
