  <circle cx="300" cy="150" r="200" fill="url(#glow)"/>
  <defs>
    <linearGradient id="beam" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#4896FF" stop-opacity="0"/>
      <stop offset="1" stop-color="#4896FF" stop-opacity="0.35"/>
    </linearGradient>
    <filter id="cardShadow" x="-30%" y="-30%" width="160%" height="160%">
      <feGaussianBlur stdDeviation="10"/>
    </filter>
  </defs>
  <rect x="246" y="86" width="108" height="136" rx="8" fill="#1F5FBF" fill-opacity="0.14"
        filter="url(#cardShadow)"/>
  <rect x="244.5" y="78.5" width="111" height="139" rx="8" fill="#FFFFFF" stroke="#D8E4F5"/>
  <g fill="#C9D6EA">
    <rect x="262" y="100" width="56" height="6" rx="3"/>
    <rect x="262" y="118" width="76" height="4" rx="2"/>
    <rect x="262" y="130" width="68" height="4" rx="2"/>
    <rect x="262" y="142" width="76" height="4" rx="2"/>
    <rect x="262" y="170" width="76" height="4" rx="2"/>
    <rect x="262" y="182" width="48" height="4" rx="2"/>
  </g>
  <rect x="262" y="154" width="76" height="4" rx="2" fill="#227EFA"/>
  <rect x="244" y="122" width="112" height="34" fill="url(#beam)"/>
  <rect x="236" y="155.5" width="128" height="2" rx="1" fill="#227EFA"/>
  <g fill="none" stroke="#227EFA" stroke-width="3" stroke-linecap="round" stroke-linejoin="round">
    <path d="M222.5 90V76.5a8 8 0 0 1 8-8H244"/>
    <path d="M356 68.5h13.5a8 8 0 0 1 8 8V90"/>
    <path d="M377.5 206v13.5a8 8 0 0 1-8 8H356"/>
    <path d="M244 227.5h-13.5a8 8 0 0 1-8-8V206"/>
  </g>
