# cmake -DROOT=DIR -DNAMES=a,b,... -P make-test-homes.cmake: DIR/NAME/{home,config,cache,data,
# runtime} for every name, where missing; the runtime folder is the owner's alone, as a session's
# must be. What a test left there stays, as in a home: emptying them would pull the folders from
# under another run of the suite in the same tree.
string(REPLACE "," ";" names "${NAMES}")
foreach(name IN LISTS names)
    foreach(folder home config cache data runtime)
        file(MAKE_DIRECTORY ${ROOT}/${name}/${folder})
    endforeach()
    file(CHMOD ${ROOT}/${name}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
