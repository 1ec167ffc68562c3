# Copies the delivered files that are not tables (as they are) into the output.
if(EXISTS "${SRC}")
    file(COPY "${SRC}/" DESTINATION "${DST}")
endif()
