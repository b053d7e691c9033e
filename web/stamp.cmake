# Writes DIR/sw.js from TEMPLATE: the files to keep (FILES, beside it, separated by commas) and
# a version that is the digest of their contents, so that each build with a change gets a cache
# of its own.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(list "'./'")
foreach(file IN LISTS FILES)
  file(SHA256 "${DIR}/${file}" digest)
  string(APPEND digests "${digest}")
  string(APPEND list ", '${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)
file(READ "${TEMPLATE}" text)
string(REPLACE "@VERSION@" "${version}" text "${text}")
string(REPLACE "@FILES@" "${list}" text "${text}")
file(WRITE "${DIR}/sw.js" "${text}")
