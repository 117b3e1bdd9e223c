#pragma once
// Saved-game files on the desktop. Export writes vantorum-save-YYYY-MM-DD-HHMMSS.json into
// the player's documents folder, else their downloads folder, else their home folder (the
// XDG user folders, read from XDG_DOCUMENTS_DIR / XDG_DOWNLOAD_DIR or
// $XDG_CONFIG_HOME/user-dirs.dirs); import takes its file from the command line
// (`--import FILE`), there is no file dialog. The game an import replaced is kept beside the
// saved game as PREFS.before-import.

#include <functional>
#include <string>

#include "platform/DateTime.h"
#include "platform/Services.h"

namespace vantorum {

class NativeSaveFiles : public SaveFiles {
  public:
    using Getenv = std::function<const char*(const char*)>;
    /// `prefsPath` is the saved game's file; `now` names the exports.
    NativeSaveFiles(std::string prefsPath, Getenv getenv, std::function<DateTime()> now);

    Exported exportSave(const std::string& text) override;
    bool canPickFile() const override { return false; }
    void requestImport(std::function<void(const std::string& text)> picked) override;
    bool keepUndoCopy(const std::string& text) override;
    std::string undoCopy() const override;
    void dropUndoCopy() override;

    /// The folder exports go to (see above); empty when not even HOME is set.
    std::string exportFolder() const;
    /// One XDG user folder ("DOCUMENTS", "DOWNLOAD") from the environment or
    /// user-dirs.dirs, with $HOME expanded; empty when neither names one.
    std::string userFolder(const std::string& name) const;

    /// Reads a file of at most `limit` bytes. False with one English reason otherwise.
    static bool readBounded(const std::string& path, std::size_t limit, std::string& out,
                            std::string& error);

  private:
    std::string prefsPath_;
    Getenv getenv_;
    std::function<DateTime()> now_;
};

}  // namespace vantorum
