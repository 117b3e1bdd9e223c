#pragma once
// The addresses the game hands to the system: store listing pages, the share page and the
// support mail link. Hosts, store identifiers and the mail address are settings kept here
// in one place; a front end may replace them at start-up (see storeSettings()).

#include <string>
#include <string_view>

namespace vantorum {

struct StoreSettings {
    std::string storeHost = "https://play.google.com";
    std::string gameId = "com.vantorum.game";
    std::string brasswickId = "com.vantorum.brasswick";
    std::string tenebrelId = "com.vantorum.tenebrel";
    std::string shareHost = "https://www.facebook.com";
    std::string supportMail = "support@vantorum.example";
};

/// The settings in use. Front ends may assign to it before the first scene starts.
StoreSettings& storeSettings();
/// Fills `s` from VANTORUM_STORE_HOST, VANTORUM_GAME_ID, VANTORUM_BRASSWICK_ID,
/// VANTORUM_TENEBREL_ID, VANTORUM_SHARE_HOST and VANTORUM_SUPPORT_MAIL where they are set
/// and not empty.
void applyStoreEnvironment(StoreSettings& s);

namespace storelinks {
/// STOREHOST/store/apps/details?id=ID
std::string listingUrl(const StoreSettings& s, std::string_view storeId);
/// SHAREHOST/sharer/sharer.php?u=ADDRESS with the address escaped as a whole address.
std::string shareUrl(const StoreSettings& s, std::string_view address);
/// mailto:ADDRESS?subject=Vantorum
std::string supportMailUrl(const StoreSettings& s);
/// Percent-encodes everything but the unreserved and reserved characters of an address,
/// byte by byte (UTF-8), in upper-case hex.
std::string escapeAddress(std::string_view address);
}  // namespace storelinks

}  // namespace vantorum
