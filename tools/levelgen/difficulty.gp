# The difficulty of the 600 levels (100 minus the casual player's wins of 100 deals) and
# their tile counts, with the map boundaries. Called by scripts/make_levels.sh.
set terminal pngcairo size 1400,600 font "DejaVu Sans,11"
set output outfile
set title "Level difficulty across the ten maps"
set xlabel "level"
set ylabel "difficulty (100 - casual player's wins of 100 deals)"
set y2label "tiles"
set xrange [1:600]
set yrange [0:100]
set y2range [0:220]
set ytics nomirror
set y2tics
set grid xtics
set xtics 60
set key top left
plot datafile using 1:2 with impulses lc rgb "#c0504d" title "difficulty", \
     datafile using 1:($4 == 1 ? $2 : 1/0) with points pt 7 ps 0.8 lc rgb "#1f1f1f" title "hard level", \
     datafile using 1:3 axes x1y2 with lines lw 2 lc rgb "#4f81bd" title "tiles"
