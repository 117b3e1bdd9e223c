#pragma once
// The export file of a saved game, for moving a game to another device or keeping a copy:
// the preference file's own values with a format name, a version and a CRC-32 of the
// values, so a damaged, edited or foreign file is refused before anything changes.
//
//   {"format": "vantorum-save", "version": 1, "checksum": "crc32:1a2b3c4d",
//    "values": { ...as in the preference file... }}
//
// The checksum covers the values' compact JSON text (keys sorted, no spaces), so it does
// not depend on how the file was indented.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/PrefStore.h"
#include "platform/Services.h"

namespace vantorum::savetransfer {

/// Bounds well above any real save (a full game has a few hundred keys and a few KB). The
/// values themselves must also fit the store's own bounds (prefsfile::kMaxBytes, kMaxKeys),
/// or the imported game could not be kept.
inline constexpr std::size_t kMaxBytes = 4u * 1024u * 1024u;
inline constexpr std::size_t kMaxKeys = prefsfile::kMaxKeys;

/// Why a file was refused.
enum class Refusal {
    Accepted,      // not refused
    TooLarge,      // past kMaxBytes or kMaxKeys
    NotASave,      // not JSON, or JSON of another kind (foreign file, bare preference file)
    NewerVersion,  // written by a newer version of the game
    Damaged,       // the checksum does not match the values, or a value is malformed
    Unreadable,    // the file could not be read at all (said by the front end)
    CannotKeep,    // the current game could not be kept for an undo, so nothing was imported
};

/// The export text of the store's values.
std::string exportText(const PrefStore& store);
std::string exportText(const std::map<std::string, PrefStore::Value>& values);

/// Reads an export text. On success fills `out` and returns Refusal::Accepted; otherwise `out`
/// is untouched and `error` (when given) is one English sentence for the log.
Refusal importText(const std::string& text, std::map<std::string, PrefStore::Value>& out,
                   std::string* error = nullptr);

/// Imports `text` into `store`: the current values are kept first (as the undo copy, and as
/// the store's last good copy by saving before the values are replaced), then the imported
/// values replace them and are saved. A refused file changes nothing.
Refusal importInto(PrefStore& store, SaveFiles& files, const std::string& text,
                   std::string* error = nullptr);
/// Puts back the game kept by the last import and drops the kept copy (an import is undone
/// once). False when there is none or it cannot be read.
bool undoImport(PrefStore& store, SaveFiles& files);

/// The CRC-32 (IEEE 802.3, as zlib computes it) of `data`.
std::uint32_t crc32(const std::string& data);

}  // namespace vantorum::savetransfer
