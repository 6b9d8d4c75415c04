volume fog(float distance = 1; color background = 0) { Ci = mix(Ci, background, 1 - exp(-length(I) / distance)); }
