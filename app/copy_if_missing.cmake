# Copies SRC to DST (owner-only) unless DST exists: the starter settings
# file never replaces the user's own.
if(NOT EXISTS "${DST}")
  get_filename_component(dir "${DST}" DIRECTORY)
  get_filename_component(name "${DST}" NAME)
  file(MAKE_DIRECTORY "${dir}")
  configure_file("${SRC}" "${DST}" COPYONLY)
  file(CHMOD "${DST}" PERMISSIONS OWNER_READ OWNER_WRITE)
endif()
