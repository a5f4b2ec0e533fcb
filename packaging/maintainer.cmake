# The maintainer of the Debian package, found as Debian's own tools (dch, debchange) find it.

# DEBFULLNAME and DEBEMAIL, where DEBEMAIL may also be "Name <address>"; whatever is still unset
# falls back to the default given.
function(orvedit_maintainer_from_environment default_name default_email name_out email_out)
    set(name "$ENV{DEBFULLNAME}")
    set(email "$ENV{DEBEMAIL}")
    if(email MATCHES "^(.*[^ ]) *<([^<>]*)>$")
        set(email "${CMAKE_MATCH_2}")
        if(name STREQUAL "")
            set(name "${CMAKE_MATCH_1}")
        endif()
    endif()
    if(name STREQUAL "")
        set(name "${default_name}")
    endif()
    if(email STREQUAL "")
        set(email "${default_email}")
    endif()
    set(${name_out} "${name}" PARENT_SCOPE)
    set(${email_out} "${email}" PARENT_SCOPE)
endfunction()

# Empty when "NAME <EMAIL>" is a Maintainer field lintian takes as one contact with a name and
# a complete address on a host with a domain; otherwise what is wrong with it.
function(orvedit_maintainer_problem name email problem_out)
    set(problem "")
    if(NOT name MATCHES "^[^<>\",@]*[^<>\",@ ][^<>\",@]*$")
        set(problem "\"${name}\" is not a name (it is empty, or has one of <>\",@ in it)")
    elseif(NOT email MATCHES "^[^<>\", @]+@[^<>\", @.]+(\\.[^<>\", @.]+)+$")
        set(problem "\"${email}\" is not a mail address on a host with a domain")
    endif()
    set(${problem_out} "${problem}" PARENT_SCOPE)
endfunction()
