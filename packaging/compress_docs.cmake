# Run by CPack on the package's files before they are packed: compresses the
# manual pages and the changelog as Debian keeps them, with gzip -9n (no name or
# time stamp, so that the same files give the same package).
find_program(GZIP_PROGRAM gzip REQUIRED)
file(GLOB_RECURSE docs
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man*/*"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/*/changelog")
foreach(doc IN LISTS docs)
  if(NOT doc MATCHES "\\.gz$" AND NOT IS_SYMLINK "${doc}")
    execute_process(COMMAND "${GZIP_PROGRAM}" -9nf "${doc}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip ${doc} failed")
    endif()
  endif()
endforeach()
