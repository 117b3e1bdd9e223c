/*
 * Builds the store, share and mail links from a settings struct, of which storeSettings() holds
 * one shared instance. The builders join strings without checking them, so a host is expected with
 * its scheme and without a closing slash. Only the share link escapes its argument.
 * applyStoreEnvironment() leaves a field as it was when its variable is unset or empty.
 */
#include "ui/StoreLinks.h"

#include <cstdlib>
#include <string_view>

namespace vantorum {

StoreSettings& storeSettings() {
    static StoreSettings settings;
    return settings;
}

void applyStoreEnvironment(StoreSettings& s) {
    auto take = [](const char* name, std::string& into) {
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0') into = v;
    };
    take("VANTORUM_STORE_HOST", s.storeHost);
    take("VANTORUM_GAME_ID", s.gameId);
    take("VANTORUM_BRASSWICK_ID", s.brasswickId);
    take("VANTORUM_TENEBREL_ID", s.tenebrelId);
    take("VANTORUM_SHARE_HOST", s.shareHost);
    take("VANTORUM_SUPPORT_MAIL", s.supportMail);
}

namespace storelinks {

namespace {
bool keptInAddress(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // Unreserved marks, then the reserved characters, which keep their meaning.
    constexpr std::string_view kept = "-._~:/?#[]@!$&'()*+,;=";
    return kept.find(static_cast<char>(c)) != std::string_view::npos;
}
}  // namespace

// '%' is not a kept character, so an address that is already escaped is escaped again: %20 becomes
// %2520. An é in UTF-8 is the bytes C3 A9 and becomes %C3%A9.
std::string escapeAddress(std::string_view address) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(address.size());
    for (char ch : address) {
        // A plain char may be negative, and shifting it would index before the start of the hex
        // table.
        auto c = static_cast<unsigned char>(ch);
        if (keptInAddress(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string listingUrl(const StoreSettings& s, std::string_view storeId) {
    std::string url = s.storeHost;
    url += "/store/apps/details?id=";
    url += storeId;
    return url;
}

std::string shareUrl(const StoreSettings& s, std::string_view address) {
    std::string url = s.shareHost;
    url += "/sharer/sharer.php?u=";
    url += escapeAddress(address);
    return url;
}

std::string supportMailUrl(const StoreSettings& s) {
    return "mailto:" + s.supportMail + "?subject=Vantorum";
}

}  // namespace storelinks
}  // namespace vantorum
