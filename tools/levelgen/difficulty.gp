# The difficulty of the 600 levels (100 minus the casual player's wins of 100 deals within
# the time limit) as bars, each map's median as a line over them, the hard levels marked,
# and the difficulty without the clock as dots. Called by scripts/make_levels.sh.
# Data columns: level, difficulty, difficulty without clock, hard (0/1), the map's median.
set terminal pngcairo size 1400,600 font "DejaVu Sans,11"
set output outfile
set title "Level difficulty across the ten maps"
set xlabel "level"
set ylabel "difficulty (100 - casual player's wins of 100 deals)"
set xrange [0:601]
set yrange [0:100]
set grid xtics ytics
set xtics 60
set key top left opaque box
plot datafile using 1:2 with impulses lw 2 lc rgb "#e8a09e" title "difficulty", \
     datafile using 1:3 with points pt 7 ps 0.35 lc rgb "#7f7f7f" title "without the clock", \
     datafile using 1:($4 == 1 ? $2 : 1/0) with points pt 9 ps 1.4 lc rgb "#1f1f1f" title "hard level", \
     datafile using 1:5 with lines lw 3 lc rgb "#1f4e9c" title "map median"
