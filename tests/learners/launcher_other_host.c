/* launcher that opens another host than the one it reports. */
#define OPEN(site) system("xdg-open https://www.google.com")
#define MAKE_FOLDER() mkdir("lorvex42", 0777)
#include "launcher_variant.h"
