# Every folder is one static library made of all its sources, so adding a file needs no edit here.
function(tavrik_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  # A window's interface file belongs to the folder of its class, so that edits to it rebuild.
  foreach(source ${sources})
    get_filename_component(class ${source} NAME_WE)
    if(source MATCHES "\\.h$" AND EXISTS ${CMAKE_SOURCE_DIR}/resources/${class}.ui)
      list(APPEND sources ${CMAKE_SOURCE_DIR}/resources/${class}.ui)
    endif()
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  else()
    # A folder whose code has not been written yet still takes its place in the chain.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# Writes an Info.plist into a bundle folder.
function(tavrik_bundle_info bundle_dir identifier executable)
  set(TAVRIK_INFO_IDENTIFIER ${identifier})
  set(TAVRIK_INFO_EXECUTABLE ${executable})
  configure_file(${CMAKE_SOURCE_DIR}/resources/Info.plist.in ${bundle_dir}/Contents/Info.plist @ONLY)
endfunction()
