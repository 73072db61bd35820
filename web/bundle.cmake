# The page's one script: the programs' module, then the page's small sources in
# one strict scope of their own, so that the browser fetches, parses and runs one
# file before the first prompt.
#   cmake -DMODULE=programs.js -DOUTPUT=valores.js -DSOURCES="screen.js;console.js;page.js" -P bundle.cmake
file(READ ${MODULE} text)
string(APPEND text "\n(() => {\n'use strict';\n")
foreach(source IN LISTS SOURCES)
  file(READ ${source} part)
  string(APPEND text "${part}")
endforeach()
string(APPEND text "})();\n")
file(WRITE ${OUTPUT} "${text}")
