# Sourced by the batch benches. make_photos FOLDER COUNT WIDTH HEIGHT: four distinct photo-like
# JPEGs of the size (smooth shapes, fine grain), copied to COUNT names photo0000.jpg, … in FOLDER.
# Needs $work, a scratch folder.
make_photos() {
    folder=$1 count=$2 w=$3 h=$4
    mkdir -p "$folder"
    for seed in 1 2 3 4; do
        for band in 1 2 3; do
            vips perlin "$work/p$band.v" "$w" "$h" --cell-size $(((90 * band + 60 * seed) * w / 6000 + 8)) --seed $((seed * 10 + band))
        done
        vips bandjoin "$work/p1.v $work/p2.v $work/p3.v" "$work/rgb.v"
        vips linear "$work/rgb.v" "$work/shaded.v" 90 128
        vips gaussnoise "$work/grain.v" "$w" "$h" --sigma 6 --mean 0
        vips add "$work/shaded.v" "$work/grain.v" "$work/sum.v"
        vips cast "$work/sum.v" "$work/seed$seed.jpg[Q=92]" uchar
    done
    rm -f "$work"/*.v
    i=0
    while [ $i -lt "$count" ]; do
        cp "$work/seed$((i % 4 + 1)).jpg" "$folder/$(printf 'photo%04d.jpg' $i)"
        i=$((i + 1))
    done
    rm -f "$work"/seed*.jpg
}
