# The page with its one script inline: the programs' module, then the page's small
# sources in one strict scope of their own, in place of the page's script tag, so
# that the browser reads one file before the first prompt (a script of its own
# is a second read, which from a file:// page alone took a fifth of the start).
#   cmake -DMODULE=programs.js -DPAGE=index.html -DOUTPUT=site/index.html -DSOURCES="screen.js;console.js;page.js" -P bundle.cmake
file(READ ${MODULE} text)
string(APPEND text "\n(() => {\n'use strict';\n")
foreach(source IN LISTS SOURCES)
  file(READ ${source} part)
  string(APPEND text "${part}")
endforeach()
string(APPEND text "})();\n")
# Inline, the script ends at its first "</script"; "<!--" would change how it is read.
string(FIND "${text}" "</script" closes)
string(FIND "${text}" "<!--" opens)
if(NOT closes EQUAL -1 OR NOT opens EQUAL -1)
  message(FATAL_ERROR "the page's script holds </script or <!--, which cannot stand inline")
endif()
file(READ ${PAGE} page)
set(tag "<script src=\"valores.js\"></script>")
string(FIND "${page}" "${tag}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no ${tag} for the script to replace")
endif()
string(REPLACE "${tag}" "<script>\n${text}</script>" page "${page}")
file(WRITE ${OUTPUT} "${page}")
