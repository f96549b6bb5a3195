/*
 * Holds the navigation rules to tables of literal addresses, with no web view involved. The first
 * test puts each action through both window rules, so a row shows where the two differ. The second
 * varies label, maker and engine confirmation one after another to show that each of them alone
 * can stop a document window.
 */
#include "platform/navigation_rules.h"

#include <gtest/gtest.h>

namespace orvia::platform {
namespace {

using V = NavigationVerdict;

struct Case {
  NavigationAction action;
  V main, document;
};

TEST(NavigationRules, MainStaysOnItsPagesAndDocumentsOnTheirDocument) {
  // The two flags after the address are user_asked and get: {true, false} is a form post the user
  // sent, {false, true} a GET that a script or the program began.
  const Case cases[] = {
      {{"orvia://app/index.html", false, true}, V::Allow, V::Refuse},
      {{"http://127.0.0.1:7878/?desktop=1&v=" ORVIA_VERSION, false, true}, V::Allow, V::Refuse},
      {{"http://127.0.0.1:7878/settings", true, true}, V::Allow, V::ToBrowser},
      {{"data:text/html,boot", false, true}, V::Allow, V::Allow},
      {{"about:srcdoc", false, true}, V::Allow, V::Allow},
      {{"blob:orvia://app/0c1d", false, true}, V::Allow, V::Allow},
      // Other sites: a form post or a script's navigation is refused before it is sent ...
      {{"https://example.com/collect", true, false}, V::Refuse, V::Refuse},
      {{"https://example.com/collect?x=1", false, true}, V::Refuse, V::Refuse},
      {{"http://127.0.0.1:7879/", false, true}, V::Refuse, V::Refuse},
      // ... "localhost" may be another listener than the engine's (on ::1) ...
      {{"http://localhost:7878/", false, true}, V::Refuse, V::Refuse},
      // ... and what the user asked for opens in the browser.
      {{"https://example.com/docs", true, true}, V::ToBrowser, V::ToBrowser},
      {{"http://localhost:7878/", true, true}, V::ToBrowser, V::ToBrowser},
      {{"file:///etc/hostname", true, true}, V::Allow, V::Refuse},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(main_window_navigation(c.action), c.main) << c.action.address;
    EXPECT_EQ(document_window_navigation(c.action), c.document) << c.action.address;
  }
}

TEST(NavigationRules, OnlyObjectUrlsOfTheProgramsAndTheConfirmedEnginesPagesOpenADocument) {
  EXPECT_TRUE(opens_document_window("main", "blob:orvia://app/5f3e", false));
  EXPECT_TRUE(opens_document_window("main", "blob:http://127.0.0.1:7878/5f3e", true));
  // Differs from the line above only in the confirmation: an engine page's object URL counts only
  // while the engine is confirmed.
  EXPECT_FALSE(opens_document_window("main", "blob:http://127.0.0.1:7878/5f3e", false));
  // What follows "blob:" here is "null/5f3e", an address of neither the program nor the engine, so
  // confirmation does not help.
  EXPECT_FALSE(opens_document_window("main", "blob:null/5f3e", true)) << "a report's frame";
  EXPECT_FALSE(opens_document_window("main", "blob:http://localhost:7878/5f3e", true));
  EXPECT_FALSE(opens_document_window("main", "blob:https://example.com/5f3e", true));
  EXPECT_FALSE(opens_document_window("main", "orvia://app/index.html", true));
  // The same address opens a document from "main"; the label alone decides here.
  EXPECT_FALSE(opens_document_window("region", "blob:orvia://app/5f3e", true));
}

}  // namespace
}  // namespace orvia::platform
