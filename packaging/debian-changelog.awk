# Writes CHANGELOG.md as the Debian changelog of a native package: each
# "## VERSION — YYYY-MM-DD" section a stanza, each of its paragraphs and list
# items an entry, with the line breaks they have.
# awk -v package=NAME -v maintainer='NAME <ADDRESS>' -f debian-changelog.awk CHANGELOG.md

function end_stanza() {
    if (date == "")
        return
    print ""
    print " -- " maintainer "  " date
    date = ""
}

/^## / {
    end_stanza()
    if (stanzas++)
        print ""
    command = "LC_ALL=C date -u -R -d " $4
    command | getline date
    close(command)
    print package " (" $2 ") unstable; urgency=medium"
    print ""
    entry = 0
    next
}

# The title above the first release.
date == "" { next }

/^$/ { entry = 0; next }

{
    line = $0
    sub(/^- /, "", line)
    sub(/^ +/, "", line)
    if (!entry || $0 ~ /^- /)
        print "  * " line
    else
        print "    " line
    entry = 1
}

END { end_stanza() }
