// Fontconfig's configuration, read once before Qt starts.
#pragma once

namespace zandrel::gui {

// Reads the configuration that fontconfig's own start would read (the file
// FONTCONFIG_FILE names, else the system's fonts.conf with everything it
// includes, the user's ~/.config/fontconfig among it), builds its font list
// from the same caches, and makes it fontconfig's current configuration,
// which Qt's FcInit then takes as it is. Fontconfig's own start reads every
// file in conf.avail/ once more, only to describe the rule sets a user could
// enable; nothing that is drawn depends on that pass, and it costs about a
// tenth of the whole start. Where the configuration does not load as it
// should (no file, no cache folder) nothing is set, and fontconfig's own
// start does what it always does, its fallback and its warnings included;
// with FC_DEBUG set as well, so that fontconfig reports its start itself.
void loadFontConfiguration();

}  // namespace zandrel::gui
