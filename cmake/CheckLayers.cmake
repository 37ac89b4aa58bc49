# Fails when a folder includes a header of a folder later in the build order: platform never
# includes the system's classes, core never ui or shell, ui never shell, a module never a later
# module. The order is the subsystem list of the top-level CMakeLists.txt, so that a new module
# is checked from its first file. A module's model (ModelFolders.cmake) includes only platform/io,
# platform/db, core and the models of its own and earlier modules, and no header of Qt's widgets,
# GUI or printing. A module's windows include no window or document of another module (the
# modules are KAVO_MODULES): what two modules share is a model or lies one layer down. The link
# lists of the libraries (each folder's CMakeLists.txt and the *Model.cmake beside it) follow the
# same rules: no library links one of a later folder, a model links only platform/io,
# platform/db, core, Qt Core and the models of its own and earlier modules, and a module's
# library links no other module's library but its model. And a link names what is used: a
# library that has sources links no library of the tree none of whose headers they include.
# Run as: cmake -DSOURCE_DIR=<checkout> -P CheckLayers.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

file(READ ${SOURCE_DIR}/CMakeLists.txt top)
string(REGEX MATCH "foreach\\(dir ([^)]*)\\)" found "${top}")
if(NOT found)
  message(FATAL_ERROR "no subsystem list (foreach(dir ...)) in CMakeLists.txt")
endif()
string(REGEX REPLACE "[ \t\r\n]+" ";" order "${CMAKE_MATCH_1}")
list(FILTER order EXCLUDE REGEX "^$")

# The folder a path (relative to the checkout) belongs to: the longest folder of the order that
# holds it; empty for a path outside every folder.
function(owner_of path out)
  set(best "")
  foreach(dir ${order})
    string(LENGTH "${dir}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    string(LENGTH "${best}" bestLength)
    if(head STREQUAL "${dir}/" AND length GREATER bestLength)
      set(best ${dir})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

include(${SOURCE_DIR}/cmake/ModelFolders.cmake)

# Folders that know nothing of each other whatever the order says, as "folder>folder": the
# message boxes, frames and the last resort behind the event handlers work for any kind of
# exception (an engine error says what it is through platform/io/DescribedError.h).
set(kept_apart "platform/app>platform/db")

# The module whose model holds a path (relative to the checkout); empty for a path outside every
# model.
function(model_of path out)
  set(found "")
  if(NOT path MATCHES "${KAVO_MODEL_EXCLUDE}")
    foreach(module ${KAVO_MODELS})
      foreach(sub ${KAVO_MODEL_FOLDERS_${module}})
        string(LENGTH "${module}/${sub}/" length)
        string(SUBSTRING "${path}" 0 ${length} head)
        if(head STREQUAL "${module}/${sub}/")
          set(found ${module})
        endif()
      endforeach()
    endforeach()
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Qt headers a model may not include: the widgets, the GUI and printing modules.
set(gui_headers "^<(QtWidgets|QtGui|QtPrintSupport)[/>]|^<Q(Widget|Dialog|Label|LineEdit|PushButton|\
ComboBox|CheckBox|RadioButton|GroupBox|SpinBox|DoubleSpinBox|TabWidget|TabBar|TreeView|TreeWidget|\
TableView|TableWidget|ListView|ListWidget|HeaderView|TextEdit|PlainTextEdit|Layout|BoxLayout|\
HBoxLayout|VBoxLayout|GridLayout|FormLayout|Action|Menu|MenuBar|ToolBar|ToolButton|StatusBar|\
MainWindow|MdiArea|MdiSubWindow|Application|GuiApplication|MessageBox|Painter|Font|FontMetrics|\
Color|Pixmap|Image|Icon|Printer|PrinterInfo|PrintDialog|Brush|Pen|Palette|Screen|Window|Validator|\
KeyEvent|MouseEvent|Clipboard|ScrollArea|ScrollBar|Splitter|Frame|AbstractItemView|\
StyledItemDelegate|Style)>")

# The libraries the folders build: the folder of each, and whether it is a model.
set(libraries "")
foreach(dir ${order})
  file(GLOB lists ${SOURCE_DIR}/${dir}/CMakeLists.txt ${SOURCE_DIR}/${dir}/*.cmake)
  foreach(list ${lists})
    file(READ ${list} text)
    string(REGEX MATCHALL "kavo_(folder|model)_library\\([^)]*\\)" calls "${text}")
    foreach(call ${calls})
      string(REGEX REPLACE "^kavo_(folder|model)_library\\(([^)]*)\\)$" "\\1;\\2" parts "${call}")
      list(POP_FRONT parts kind words)
      string(REGEX REPLACE "[ \t\r\n]+" ";" words "${words}")
      list(FILTER words EXCLUDE REGEX "^$")
      list(POP_FRONT words name)
      if(kind STREQUAL "model")
        set(name ${name}_model)
      endif()
      set(libs "")
      set(reading FALSE)
      foreach(word ${words})
        if(word STREQUAL "LIBS")
          set(reading TRUE)
        elseif(word MATCHES "^(GUI|MODEL|EXCLUDE)$")
          set(reading FALSE)
          if(word STREQUAL "MODEL")
            list(APPEND libs ${name}_model)
          endif()
        elseif(reading)
          list(APPEND libs ${word})
        endif()
      endforeach()
      file(RELATIVE_PATH where ${SOURCE_DIR} ${list})
      list(APPEND libraries ${name})
      set(folder_of_${name} ${dir})
      if(kind STREQUAL "folder")
        set(library_in_${dir} ${name})
      endif()
      set(links_of_${name} ${libs})
      set(list_of_${name} ${where})
    endforeach()
  endforeach()
endforeach()

set(offences "")
foreach(dir ${order})
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${dir})
    continue()
  endif()
  list(FIND order ${dir} rank)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  foreach(file ${files})
    owner_of(${file} fileOwner)
    if(NOT fileOwner STREQUAL dir)
      continue()  # a nested folder of the order (platform/db inside platform) is checked as itself
    endif()
    model_of(${file} fileModel)
    list(FIND KAVO_MODULES ${dir} fileModule)
    if(fileModel)
      set(fileLibrary ${fileModel}_model)
    else()
      set(fileLibrary "${library_in_${dir}}")
    endif()
    set(sources_of_${fileLibrary} TRUE)
    if(fileModel)
      list(FIND order ${fileModel} modelRank)
      file(STRINGS ${SOURCE_DIR}/${file} angled REGEX "^[ \t]*#[ \t]*include[ \t]*<")
      foreach(line ${angled})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*(<[^>]+>).*" "\\1" header "${line}")
        if(header MATCHES "${gui_headers}")
          list(APPEND offences "${file}: includes ${header} (a model uses no widgets)")
        endif()
      endforeach()
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      owner_of(${header} headerOwner)
      if(headerOwner STREQUAL "")
        continue()
      endif()
      model_of(${header} headerModel)
      if(headerModel)
        list(APPEND used_by_${fileLibrary} ${headerModel}_model)
      elseif(DEFINED library_in_${headerOwner})
        list(APPEND used_by_${fileLibrary} ${library_in_${headerOwner}})
      endif()
      list(FIND order ${headerOwner} headerRank)
      list(FIND kept_apart "${dir}>${headerOwner}" apart)
      if(headerRank GREATER rank)
        list(APPEND offences "${file}: includes ${header} (${headerOwner} comes after ${dir})")
      elseif(apart GREATER -1)
        list(APPEND offences "${file}: includes ${header} (${dir} knows nothing of ${headerOwner})")
      elseif(fileModel AND NOT headerOwner MATCHES "^(platform/io|platform/db|core)$")
        list(FIND order "${headerModel}" headerModelRank)
        if(NOT headerModel OR headerModelRank GREATER modelRank)
          list(APPEND offences
               "${file}: includes ${header} (a model takes only platform, core and models)")
        endif()
      elseif(fileModule GREATER -1 AND NOT headerOwner STREQUAL dir)
        # A module's window or document reaches another module only through that one's model.
        list(FIND KAVO_MODULES ${headerOwner} headerModule)
        if(headerModule GREATER -1 AND NOT headerModel)
          list(APPEND offences
               "${file}: includes ${header} (a window of ${headerOwner}: modules share models)")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(library ${libraries})
  set(dir ${folder_of_${library}})
  list(FIND order ${dir} rank)
  list(FIND KAVO_MODULES ${dir} module)
  foreach(link ${links_of_${library}})
    if(link MATCHES "^Qt6::(Widgets|Gui|PrintSupport)$" AND library MATCHES "_model$")
      list(APPEND offences "${list_of_${library}}: ${library} links ${link} (a model uses no widgets)")
    endif()
    if(NOT DEFINED folder_of_${link})
      continue()  # Qt, SQLite and other libraries from outside the tree
    endif()
    list(FIND used_by_${library} ${link} used)
    if(used EQUAL -1 AND sources_of_${library})
      list(APPEND offences
           "${list_of_${library}}: ${library} links ${link} and includes none of its headers")
    endif()
    set(linkDir ${folder_of_${link}})
    list(FIND order ${linkDir} linkRank)
    list(FIND kept_apart "${dir}>${linkDir}" apart)
    if(linkRank GREATER rank)
      list(APPEND offences
           "${list_of_${library}}: ${library} links ${link} (${linkDir} comes after ${dir})")
    elseif(apart GREATER -1)
      list(APPEND offences
           "${list_of_${library}}: ${library} links ${link} (${dir} knows nothing of ${linkDir})")
    elseif(library MATCHES "_model$")
      if(NOT linkDir MATCHES "^(platform/io|platform/db|core)$" AND NOT link MATCHES "_model$")
        list(APPEND offences
             "${list_of_${library}}: ${library} links ${link} (a model takes only platform, core and models)")
      endif()
    elseif(module GREATER -1 AND NOT linkDir STREQUAL dir)
      list(FIND KAVO_MODULES ${linkDir} linkModule)
      if(linkModule GREATER -1 AND NOT link MATCHES "_model$")
        list(APPEND offences
             "${list_of_${library}}: ${library} links ${link} (the windows of ${linkDir}: modules share models)")
      endif()
    endif()
  endforeach()
endforeach()

if(offences)
  list(JOIN offences "\n" text)
  message(FATAL_ERROR "Includes and links against the build order:\n${text}")
endif()
message(STATUS "No include and no link against the build order")
