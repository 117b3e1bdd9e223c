// Store, share and mail addresses.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ui/StoreLinks.h"

namespace vantorum {
namespace {

// Checks the listing, mail and share addresses as whole strings, so a change to any part of their
// form shows. Each test fills its own StoreSettings and needs neither scene nor platform. Only the
// last one touches the process environment, which it clears again before its checks.
TEST(StoreLinksTest, ListingAndMailForms) {
    StoreSettings s;
    s.storeHost = "https://store.example.org";
    s.supportMail = "help@example.org";
    EXPECT_EQ(storelinks::listingUrl(s, "org.example.game"),
              "https://store.example.org/store/apps/details?id=org.example.game");
    EXPECT_EQ(storelinks::supportMailUrl(s), "mailto:help@example.org?subject=Vantorum");
}

TEST(StoreLinksTest, ShareAddressEscapesTheGameAddressAsAWhole) {
    struct Case {
        const char* address;
        const char* escaped;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.vantorum.game",
         "https://play.google.com/store/apps/details?id=com.vantorum.game"},
        {"https://a.example/x?id=a b&l=de#top", "https://a.example/x?id=a%20b&l=de#top"},
        {"https://a.example/[v1]/!$'()*+,;@~_-.", "https://a.example/[v1]/!$'()*+,;@~_-."},
        {"https://a.example/100%/\"<>\\^`{|}",
         "https://a.example/100%25/%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"https://a.example/gr\u00fc\u00dfe", "https://a.example/gr%C3%BC%C3%9Fe"},
    };
    StoreSettings s;
    for (const Case& c : cases) {
        EXPECT_EQ(storelinks::escapeAddress(c.address), c.escaped);
        EXPECT_EQ(storelinks::shareUrl(s, c.address),
                  std::string("https://www.facebook.com/sharer/sharer.php?u=") + c.escaped);
    }
}

TEST(StoreLinksTest, EnvironmentOverridesSetValuesOnly) {
    ::setenv("VANTORUM_STORE_HOST", "https://store.test", 1);
    ::setenv("VANTORUM_GAME_ID", "", 1);
    StoreSettings s;
    applyStoreEnvironment(s);
    ::unsetenv("VANTORUM_STORE_HOST");
    ::unsetenv("VANTORUM_GAME_ID");
    EXPECT_EQ(s.storeHost, "https://store.test");
    // A variable that is set but empty counts as absent, so the built-in id stays.
    EXPECT_EQ(s.gameId, "com.vantorum.game");
    // No variable was set for this host, so it keeps its default.
    EXPECT_EQ(s.shareHost, "https://www.facebook.com");
}

}  // namespace
}  // namespace vantorum
