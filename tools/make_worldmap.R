#!/usr/bin/env Rscript
# Builds worldmap.vld, the coastlines of the Qibla map, from Natural Earth's public-domain
# coastlines as Debian packages them (r-cran-rnaturalearthdata, read with r-cran-sf).
#
#   Rscript tools/make_worldmap.R [scale] [output]
#
# scale is 110 (about 5,000 points) or 50 (about 60,000); output defaults to data/worldmap.vld.
# The file is plain text with CR LF line ends: a '*' line before every coastline, then its points
# as x<longitude>y<latitude>, several to a line, each line well under 255 characters. Lines that
# begin with anything else (the first line says where the data came from) are ignored by the map.

args <- commandArgs(trailingOnly = TRUE)
scale <- if (length(args) >= 1) args[[1]] else "110"
output <- if (length(args) >= 2) args[[2]] else "data/worldmap.vld"
if (!scale %in% c("110", "50")) stop("scale must be 110 or 50")

suppressPackageStartupMessages({
  library(sf)
  library(rnaturalearthdata)
})

coast <- st_as_sf(get(paste0("coastline", scale)))
xy <- st_coordinates(coast)
parts <- grep("^L[0-9]+$", colnames(xy), value = TRUE)
outline <- do.call(paste, c(lapply(parts, function(p) xy[, p]), sep = "/"))

# Two decimals are about a kilometre, far finer than a pixel of the globe.
number <- function(v) {
  s <- sprintf("%.2f", round(v, 2))
  s <- sub("0+$", "", s)
  s <- sub("\\.$", "", s)
  s[s == "-0"] <- "0"
  s
}

lines <- c(paste0("Coastlines of Natural Earth 1:", scale, "m (public domain), ",
                  "made by tools/make_worldmap.R"))
points <- 0
for (key in unique(outline)) {
  rows <- which(outline == key)
  text <- paste0("x", number(xy[rows, "X"]), "y", number(xy[rows, "Y"]))
  # Points that fall together at this precision add nothing.
  text <- text[c(TRUE, text[-1] != text[-length(text)])]
  if (length(text) < 2) next
  lines <- c(lines, "*")
  current <- ""
  for (t in text) {
    if (nchar(current) + nchar(t) > 240) {
      lines <- c(lines, current)
      current <- ""
    }
    current <- paste0(current, t)
  }
  lines <- c(lines, current)
  points <- points + length(text)
}

con <- file(output, open = "wb")
writeLines(lines, con, sep = "\r\n")
close(con)
cat(sprintf("%s: %d coastlines, %d points\n", output, sum(lines == "*"), points))
