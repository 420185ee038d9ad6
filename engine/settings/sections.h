// The settings file's sections and what the program keeps in each.
#pragma once

namespace zandrel {

// X and Y: the main window's position, in twips.
inline constexpr char16_t kSectionXY[] = u"INIT_XY";
// HMS: the mode; HIS: whether the History window was open.
inline constexpr char16_t kSectionMode[] = u"INIT_MODE";
// The context menu's options (options.h).
inline constexpr char16_t kSectionOptions[] = u"OPTIONS";

}  // namespace zandrel
