#include "desktop/font_config.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace zandrel::gui {

namespace {

// A configuration without a cache folder gets fontconfig's default ones,
// with a warning, at fontconfig's own start: left to it.
bool namesCacheFolders(FcConfig* config) {
    FcStrList* folders = FcConfigGetCacheDirs(config);
    if (!folders) return false;
    const bool any = FcStrListNext(folders) != nullptr;
    FcStrListDone(folders);
    return any;
}

}  // namespace

void loadFontConfiguration() {
    if (std::getenv("FC_DEBUG")) return;
    FcConfig* config = FcConfigCreate();
    if (!config) return;
    // A missing file is fontconfig's own start's to complain about (once).
    FcChar8* file = FcConfigGetFilename(config, nullptr);
    if (file && FcConfigParseAndLoad(config, nullptr, FcTrue) && namesCacheFolders(config) && FcConfigBuildFonts(config))
        FcConfigSetCurrent(config);
    FcStrFree(file);
    // The current configuration holds a reference of its own.
    FcConfigDestroy(config);
}

}  // namespace zandrel::gui
