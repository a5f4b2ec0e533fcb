# cmake -DROOT=DIR -DNAMES=a,b,... -P make-test-homes.cmake: DIR/NAME/{home,config,cache,data,
# runtime} for every name, new and empty; the runtime folder is the owner's alone, as a session's
# must be.
file(REMOVE_RECURSE ${ROOT})
string(REPLACE "," ";" names "${NAMES}")
foreach(name IN LISTS names)
    foreach(folder home config cache data runtime)
        file(MAKE_DIRECTORY ${ROOT}/${name}/${folder})
    endforeach()
    file(CHMOD ${ROOT}/${name}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
