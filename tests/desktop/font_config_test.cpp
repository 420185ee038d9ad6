// Fontconfig's configuration as the program reads it before Qt starts: the
// very configuration fontconfig's own start reads, and the one Qt then uses.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <string>
#include <vector>

#include "desktop/font_config.h"
#include "fixtures/desktop_fixture.h"

namespace zandrel::gui::testing {
namespace {

// Copies the strings out and then frees the list, so a list can be passed in only once.
std::vector<std::string> strings(FcStrList* list) {
    std::vector<std::string> out;
    while (FcChar8* s = FcStrListNext(list)) out.emplace_back(reinterpret_cast<const char*>(s));
    FcStrListDone(list);
    return out;
}

// The font file, face and rendering settings fontconfig gives for a request.
std::string matched(FcConfig* config, const char* request) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
    // FcFontMatch expects a pattern that has been through both substitutions: the configuration's
    // rules first, then the defaults for whatever is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    // Freed before the early return, so a request without a match leaks nothing.
    FcPatternDestroy(pattern);
    if (!match) return "no match";
    // The match is cut down to these properties and written out as one string, so two
    // configurations can be compared with a plain string comparison.
    FcObjectSet* keys = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE, FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE,
                                         FC_RGBA, FC_LCD_FILTER, FC_EMBOLDEN, FC_AUTOHINT, nullptr);
    FcPattern* shown = FcPatternFilter(match, keys);
    FcObjectSetDestroy(keys);
    FcChar8* text = FcNameUnparse(shown);
    std::string out = reinterpret_cast<const char*>(text);
    FcStrFree(text);
    FcPatternDestroy(shown);
    FcPatternDestroy(match);
    return out;
}

TEST(FontConfigTest, TheConfigurationIsTheOneFontconfigsOwnStartReads) {
    loadFontConfiguration();
    FcConfig* ours = FcConfigReference(nullptr);
    // Loads a second, separate configuration without making it the current one, so ours stays in
    // use while the two are compared.
    FcConfig* standard = FcInitLoadConfigAndFonts();
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(strings(FcConfigGetConfigFiles(ours)), strings(FcConfigGetConfigFiles(standard)));
    EXPECT_EQ(strings(FcConfigGetFontDirs(ours)), strings(FcConfigGetFontDirs(standard)));
    EXPECT_EQ(strings(FcConfigGetCacheDirs(ours)), strings(FcConfigGetCacheDirs(standard)));
    // Only the number of fonts is compared here; the requests below compare which font is actually
    // chosen.
    EXPECT_EQ(FcConfigGetFonts(ours, FcSetSystem)->nfont, FcConfigGetFonts(standard, FcSetSystem)->nfont);
    EXPECT_EQ(FcConfigGetRescanInterval(ours), FcConfigGetRescanInterval(standard));
    // Generic names, styled requests and a family that does not exist, so aliases and fallback
    // rules are compared as well.
    for (const char* request : {"sans-serif", "serif", "monospace", "IPAPGothic:bold:italic", "Arial:bold",
                                "ＭＳ Ｐゴシック", "FixedSys", "no such family:pixelsize=15"}) {
        SCOPED_TRACE(request);
        EXPECT_EQ(matched(ours, request), matched(standard, request));
    }
    FcConfigDestroy(standard);
    FcConfigDestroy(ours);
}

TEST(FontConfigTest, QtKeepsTheConfigurationReadBeforeIt) {
    loadFontConfiguration();
    // Holding a reference keeps this configuration alive. Without it, a replacement could be
    // allocated at the same address and the pointer comparison below would prove nothing.
    FcConfig* ours = FcConfigReference(nullptr);
    application();
    EXPECT_TRUE(FcInit());  // what Qt's font database calls first
    FcConfig* current = FcConfigReference(nullptr);
    EXPECT_EQ(current, ours);
    // The fonts the window asks for by name are Qt's, from that configuration.
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains(QStringLiteral("IPAPGothic")));
    EXPECT_TRUE(families.contains(QStringLiteral("Liberation Sans")));
    // Each FcConfigReference is matched by one FcConfigDestroy, even though both pointers should
    // name the same configuration.
    FcConfigDestroy(current);
    FcConfigDestroy(ours);
}

}  // namespace
}  // namespace zandrel::gui::testing
