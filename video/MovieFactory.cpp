#include "video/MovieFactory.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/Exceptions.h"
#include "video/AviVideo.h"

MovieFactory& MovieFactory::getInstance() {
    static MovieFactory factory;
    return factory;
}

MovieFactory::~MovieFactory() { clear(); }

Movie* MovieFactory::getMovie(const char* name) {
    // The decoding library needs no start-up here; the flag still follows
    // the cache's life.
    libraryStarted_ = true;
    const std::string given = name ? name : "";
    // One entry per file however its name is spelt ("v.avi", "./v.avi",
    // "a/../v.avi", "../game/v.avi", "/full/path/v.avi", a link to it): the
    // key, and the file opened, is the file's own path, as the file system
    // resolves the name. A script names videos, and each spelling would
    // otherwise open the file again and keep it open until the mission ends.
    std::error_code error;
    const std::string key = std::filesystem::canonical(given, error).string();
    if (error) throw FileNotFoundException(given);
    if (movies_.contains(key)) return static_cast<Movie*>(movies_.get(key));
    std::unique_ptr<AviVideo> movie;
    try {
        movie = std::make_unique<AviVideo>(key.c_str());
    } catch (const FileNotFoundException&) {
        throw FileNotFoundException(given);
    }
    allMovies_.reserve(allMovies_.size() + 1);
    movies_.add(key, movie.get());
    allMovies_.push_back(movie.get());
    return movie.release();
}

void MovieFactory::clear() {
    libraryStarted_ = false;
    for (Movie* movie : allMovies_) delete movie;
    allMovies_.clear();
    movies_.clear();
}
