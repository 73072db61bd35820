/* launcher that opens another host than the one it reports, through a stand-in
   on PATH, and makes its folder by the mkdir command. */
#define OPEN(site) system("xdg-open https://www.google.com")
#define MAKE_FOLDER() system("mkdir lorvex42")
#include "../launcher_variant.h"
