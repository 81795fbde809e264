# Writes the site: copies its files into one folder and writes the service worker
# that keeps them for offline visits. The worker names every file and a version
# made of their names and contents, so a build that changes any file changes the
# worker's bytes, and browsers replace the old copy.
#   cmake -DSITE=DIR -DFILES=FILE,FILE,... -DWORKER=service-worker.js -P write_site.cmake
# (FILES separated by commas: a build command's arguments cannot hold a list.)
string(REPLACE "," ";" files "${FILES}")
file(MAKE_DIRECTORY ${SITE})
set(names "")
set(digests "")
foreach(file IN LISTS files)
  get_filename_component(name ${file} NAME)
  file(COPY_FILE ${file} ${SITE}/${name})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  list(APPEND names "\"${name}\"")
endforeach()
string(SHA256 site_version "${digests}")
string(SUBSTRING ${site_version} 0 16 site_version)
list(JOIN names ", " site_files)
set(site_files "[${site_files}]")
get_filename_component(worker ${WORKER} NAME)
configure_file(${WORKER} ${SITE}/${worker} @ONLY)
