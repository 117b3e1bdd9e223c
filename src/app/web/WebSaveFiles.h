#pragma once
// Saved-game files in the browser: export downloads vantorum-save-YYYY-MM-DD-HHMMSS.json
// (a Blob behind a link with a download name), import opens the browser's file picker and
// hands the chosen file's text back between frames. The game an import replaced is kept in
// local storage under KEY.before-import.

#include <functional>
#include <string>

#include "platform/DateTime.h"
#include "platform/Services.h"

namespace vantorum {

class WebSaveFiles : public SaveFiles {
  public:
    /// `storeKey` is the saved game's storage key; `now` names the downloads.
    WebSaveFiles(std::string storeKey, std::function<DateTime()> now);
    ~WebSaveFiles() override;

    Exported exportSave(const std::string& text) override;
    bool canPickFile() const override { return true; }
    void requestImport(std::function<void(const std::string& text)> picked) override;
    bool keepUndoCopy(const std::string& text) override;
    std::string undoCopy() const override;
    void dropUndoCopy() override;

    /// The picker's answer (from the page, through vantorum_import_text).
    void deliver(const std::string& text);
    /// The instance the page's answer goes to.
    static WebSaveFiles* current();

  private:
    std::string undoKey_;
    std::function<DateTime()> now_;
    std::function<void(const std::string&)> picked_;
};

}  // namespace vantorum
