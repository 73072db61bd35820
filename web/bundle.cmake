# The page as the site serves it: one file, its style sheet and its one script
# inline, the script being the programs' WebAssembly in hex and their module, then
# the page's small sources in one strict scope of their own. From a file:// page
# each file of its own was a read of its own before the first prompt, and a style
# sheet holds back the scripts after it until it has come.
#   cmake -DMODULE=programs.js -DWASM=programs.wasm -DPAGE=index.html -DSTYLE=style.css
#         -DOUTPUT=site/index.html -DSOURCES="screen.js;console.js;page.js" -P bundle.cmake
file(READ ${WASM} hex HEX)
file(READ ${MODULE} module)
set(script "var valoresWasmHex = '${hex}';\n${module}")
string(APPEND script "\n(() => {\n'use strict';\n")
foreach(source IN LISTS SOURCES)
  file(READ ${source} part)
  string(APPEND script "${part}")
endforeach()
string(APPEND script "})();\n")
file(READ ${STYLE} style)
file(READ ${PAGE} page)

# Inline, a script ends at its first "</script" and a style sheet at its first
# "</style"; "<!--" would change how a script is read.
function(refuse text what)
  string(FIND "${text}" "${what}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${what} in the page's script or style sheet cannot stand inline")
  endif()
endfunction()
refuse("${script}" "</script")
refuse("${script}" "<!--")
refuse("${style}" "</style")

function(put tag inline)
  string(FIND "${page}" "${tag}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no ${tag} to replace")
  endif()
  string(REPLACE "${tag}" "${inline}" page "${page}")
  set(page "${page}" PARENT_SCOPE)
endfunction()
put("<link rel=\"stylesheet\" href=\"style.css\">" "<style>\n${style}</style>")
put("<script src=\"valores.js\"></script>" "<script>\n${script}</script>")
file(WRITE ${OUTPUT} "${page}")
