#pragma once
// The program's resources. The toolkit defines none of them: the program registers them by name
// before it makes the application object, as a Windows program links them into its file, and
// the toolkit looks them up. The application object gives every window the icon "MAINICON".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One image of an icon: Size by Size pixels row by row from the top, each 0xAARRGGBB.
struct TIconImage {
  int Size = 0;
  std::vector<std::uint32_t> Pixels;
};

// An icon: the same drawing at several sizes; the desktop picks the size it shows.
using TIconResource = std::vector<TIconImage>;

// The name of the program's own icon.
inline constexpr std::string_view MainIconName = "MAINICON";

// Registers Icon under Name, in place of one registered before under that name. Throws
// std::invalid_argument for an empty icon or an image whose size is below 1 or whose pixel
// count is not its size squared.
void RegisterIconResource(std::string Name, TIconResource Icon);

// The icon registered under Name (the name matched exactly), or nullptr when there is none.
const TIconResource* FindIconResource(std::string_view Name);
