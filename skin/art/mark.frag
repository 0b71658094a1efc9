<defs>
  <linearGradient id="markTile" x1="0" y1="0" x2="60" y2="60" gradientUnits="userSpaceOnUse">
    <stop offset="0" stop-color="#4896FF"/>
    <stop offset="1" stop-color="#066AF2"/>
  </linearGradient>
  <linearGradient id="markGloss" x1="0" y1="0" x2="0" y2="60" gradientUnits="userSpaceOnUse">
    <stop offset="0" stop-color="#FFFFFF" stop-opacity="0.18"/>
    <stop offset="0.5" stop-color="#FFFFFF" stop-opacity="0"/>
  </linearGradient>
</defs>
<rect width="60" height="60" rx="14" fill="url(#markTile)"/>
<rect width="60" height="60" rx="14" fill="url(#markGloss)"/>
<g fill="none" stroke="#FFFFFF" stroke-width="@MARK_STROKE@" stroke-linecap="round" stroke-linejoin="round" stroke-opacity="0.6">
  <path d="M11.5 20V15.5a4 4 0 0 1 4-4H20"/>
  <path d="M40 11.5h4.5a4 4 0 0 1 4 4V20"/>
  <path d="M48.5 40v4.5a4 4 0 0 1-4 4H40"/>
  <path d="M20 48.5h-4.5a4 4 0 0 1-4-4V40"/>
</g>
<rect x="27" y="38.5" width="16" height="3.5" rx="1.75" fill="#FFFFFF" fill-opacity="0.75"/>
<rect x="19" y="38.5" width="5" height="3.5" rx="1.75" fill="#FFFFFF" fill-opacity="0.75"/>
<g transform="rotate(40 30 27)">
  <path fill="#FFFFFF" fill-rule="evenodd"
        d="M30 43 C26.5 37.5 22.5 31 23 25.5 L24.5 15 H35.5 L37 25.5 C37.5 31 33.5 37.5 30 43 Z
           M30 23.3 a2.4 2.4 0 1 0 0.01 0 Z"/>
  <path d="M30 41.5 V28" stroke="#1F7BF5" stroke-width="1.4" stroke-linecap="round"/>
  <rect x="23.5" y="11" width="13" height="3" rx="1" fill="#FFFFFF"/>
</g>
