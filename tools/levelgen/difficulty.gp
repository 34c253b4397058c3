# The difficulty of the 600 levels for the three player models (the deals of 100 each
# loses within the time limit): the casual player's as bars, the crowded player's and the
# scanner's as dots, each model's map median as a line over them, the hard levels marked,
# and the casual player's difficulty without the clock (the board's alone) as grey dots.
# Called by scripts/make_levels.sh.
# Data columns: level, casual difficulty, casual without clock, hard (0/1), casual median,
# crowded difficulty, crowded median, scanner difficulty, scanner median.
set terminal pngcairo size 1400,700 font "DejaVu Sans,11"
set output outfile
set title "Level difficulty across the ten maps, for three players"
set xlabel "level"
set ylabel "difficulty (deals of 100 lost)"
set xrange [0:601]
set yrange [0:100]
set grid xtics ytics
set xtics 60
set key top left opaque box
plot datafile using 1:2 with impulses lw 2 lc rgb "#e8a09e" title "casual", \
     datafile using 1:6 with points pt 7 ps 0.3 lc rgb "#7fb07f" title "crowded", \
     datafile using 1:8 with points pt 7 ps 0.3 lc rgb "#d0a040" title "scanner", \
     datafile using 1:3 with points pt 7 ps 0.3 lc rgb "#7f7f7f" title "casual without the clock", \
     datafile using 1:($4 == 1 ? $2 : 1/0) with points pt 9 ps 1.4 lc rgb "#1f1f1f" title "hard level (casual)", \
     datafile using 1:5 with lines lw 3 lc rgb "#1f4e9c" title "casual median", \
     datafile using 1:7 with lines lw 3 lc rgb "#2e7d32" title "crowded median", \
     datafile using 1:9 with lines lw 3 lc rgb "#b26a00" title "scanner median"
