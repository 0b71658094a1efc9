  <circle cx="300" cy="100" r="260" fill="url(#glow)"/>
  <circle cx="600" cy="400" r="200" fill="url(#glowSoft)"/>
  <circle cx="0" cy="400" r="200" fill="url(#glowSoft)"/>
